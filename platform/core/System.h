#pragma once

#include <QString>
#include <functional>

namespace platform {

// The system beep. Tests count the beeps through beepCount().
void Beep();
int beepCount();

// Clipboard text.
void SetClipboardText(const QString& text);
QString ClipboardText();

// Opens a web address in the default browser. Tests replace the opener so nothing starts.
void ShowURL(const QString& url);
void setShowURLHandler(std::function<void(const QString&)> handler);

} // namespace platform
