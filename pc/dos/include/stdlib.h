// <stdlib.h>: the names of <cstdlib>, for programs written the C way.
#pragma once

#include <cstdlib>
