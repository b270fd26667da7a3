/*
 * Wraps the system beep, the clipboard and URL opening; tests can count beeps and replace the URL
 * opener, both kept in function-local statics.
 */
#include "platform/core/System.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
int& beeps() {
    static int count = 0;
    return count;
}
std::function<void(const QString&)>& urlHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}
} // namespace

void Beep() {
    // Each call is counted, sounded or not.
    ++beeps();
    QApplication::beep();
}

int beepCount() {
    return beeps();
}

void SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

void ShowURL(const QString& url) {
    // An installed handler takes the address instead of the browser; an empty handler falls
    // through to it.
    if (urlHandler()) {
        urlHandler()(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void setShowURLHandler(std::function<void(const QString&)> handler) {
    urlHandler() = std::move(handler);
}

} // namespace platform
