// Process entry; the application object takes over from here.
#include "app/App.h"

int main(int argc, char** argv) {
    return RunArbelo(argc, argv);
}
