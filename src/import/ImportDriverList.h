#pragma once
// The importers that the import by file name offers.

// Registers the drivers of this library's importers; later calls do
// nothing.
void RegisterImportDrivers();
