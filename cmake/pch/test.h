// Precompiled for the test programs: every test reads QTest, most of them
// drive windows.
#include "gui.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
