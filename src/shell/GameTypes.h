#pragma once

// Registers every game component type, and the engine's own, with the type registry.
void RegisterGameTypes();
