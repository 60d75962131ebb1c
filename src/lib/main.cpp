/*
 * Hands the command-line arguments straight to the desktop application runner.
 */
#include "platform/desktop/desktop_application.h"

int main(int argc, char** argv) {
    tavoline::desktop::run_application(argc, argv);
}
