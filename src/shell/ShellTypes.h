#pragma once

// Registers the shell's components with the type registry; calling it again changes nothing.
void RegisterShellTypes();
