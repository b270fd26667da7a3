// The data-binding kit: one database table tied to the controls of a window.
// Its classes live in binding/connection, binding/controls and binding/commands.
namespace BindKit {}
