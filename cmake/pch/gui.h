// Precompiled for the window libraries.
#include "core.h"
#include <QtWidgets>
#include <QPrinter>
