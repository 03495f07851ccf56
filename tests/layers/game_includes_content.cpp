// A game file may not see the content layer above it.
#include "content/Content.h"
