// Precompiled for the test programs: every test reads QtTest, most of them
// drive windows.
#include "gui.h"
#include <QtTest>
