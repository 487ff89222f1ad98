#pragma once
// The library's windows need a Qt application object. A host that has none
// gets one made by the library, on the host's thread; without a display it
// renders off screen.
void EnsureApplication();
// Frees the application object if the library made it. Called when the last
// overlay goes, so that nothing of Qt is left to tear down at process exit.
void ReleaseOwnApplication();
