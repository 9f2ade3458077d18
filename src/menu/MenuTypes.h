/*
 * Lets callers register the menu type without including MenuManager.h.
 */
#pragma once

void RegisterMenuTypes();
