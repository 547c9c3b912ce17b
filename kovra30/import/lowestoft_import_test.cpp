#include "lowestoft_import.h"

#include <gtest/gtest.h>
