#pragma once

// Registers the race controller with the type registry; calling it again changes nothing.
void RegisterRaceTypes();
