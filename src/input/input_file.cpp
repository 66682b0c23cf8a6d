// Placeholder until the input reader lands.
#include "input/input_file.h"
