#pragma once

// Registers the career's components with the type registry; calling it again changes nothing.
void RegisterCareerTypes();
