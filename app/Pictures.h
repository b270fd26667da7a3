#pragma once

#include "platform/graphics/Picture.h"

#include <QString>

// The program's pictures, each read once from its PNG file in the resources folder and then
// shared: every call returns the same picture object. A nil picture means the file gave none
// (the next call tries again).
platform::Picture Tidemark100();  // the logo on the main window
platform::Picture DonatePayPal(); // the donation badge in the about window
platform::Picture minusicon();
platform::Picture undoicon();
platform::Picture plusicon();
platform::Picture editicon();
platform::Picture doneicon();
platform::Picture backicon();

// The picture of that name ("editicon"), or nil for a name that is not one of the above.
platform::Picture pictureNamed(const QString& name);

// Hands the data-binding kit its command icons from these pictures.
void installKitPictures();
