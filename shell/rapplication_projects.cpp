#include "shell/rapplication.h"

// The loaded projects and the project database belong to the project store,
// which releases them here at shut-down; until it is part of the library no
// project can have been made.
void RApplication::cleanProjectInfo() { }
