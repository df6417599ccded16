/*
 * Defines the process's one show; its fields start at the struct's declared defaults.
 */
#include "math/showState.h"

ShowState show;
