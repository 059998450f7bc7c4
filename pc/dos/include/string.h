// <string.h>: the names of <cstring>, for programs written the C way.
#pragma once

#include <cstring>
