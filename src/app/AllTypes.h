#pragma once

// Registers the component types of every module, engine and game, so scene files can name any
// of them. The command and the tests call it before making an engine; calling it again changes
// nothing.
void RegisterAllTypes();
