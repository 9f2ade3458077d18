#pragma once

// Registers the career components with the type registry; calling it again changes nothing.
void RegisterCareerTypes();
