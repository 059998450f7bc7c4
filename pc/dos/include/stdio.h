// <stdio.h>: the names of <cstdio>, for programs written the C way.
#pragma once

#include <cstdio>
