#pragma once
// Start-up of the library's units in one explicit order: the registry's
// built-in kinds, then the process-wide tables. Runs once, on first use.
void StartLibrary();
