/*
 * Hands the command line to qor::Main and returns its result.
 */
#include "app/application.h"

int main(int argc, char *argv[])
{
    return qor::Main(argc, argv);
}
