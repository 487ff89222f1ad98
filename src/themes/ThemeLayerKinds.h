#pragma once
// Enters the four theme layer classes in the registry (0x481 to 0x484).
void RegisterThemeLayerKinds();
