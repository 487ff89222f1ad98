#pragma once
// Pictures need a Qt GUI application object (fonts, painting). A host that
// has none gets a QGuiApplication made by the library, on the host's thread;
// a host's own QGuiApplication or QApplication is used as it is. The
// library's application always renders off screen: the overlay never shows a
// window, so it must not depend on a display that may be missing or broken.
// Qt's own messages then go to the library's log instead of the host's
// terminal.
void EnsureApplication();
// Frees the application object if the library made it, and gives Qt back the
// message handler it had. Called when the last overlay goes, so that nothing
// of Qt is left to tear down at process exit.
void ReleaseOwnApplication();
