#pragma once
// The library's windows need a Qt application object. A host that has none
// gets one made by the library, on the host's thread; without a display it
// renders off screen.
void EnsureApplication();
