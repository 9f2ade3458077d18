#pragma once

// Registers the shell's components with the type registry and hands the rewarded-ad placement
// to the reward manager; calling it again changes nothing.
void RegisterShellTypes();
