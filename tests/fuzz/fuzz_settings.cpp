// The preferences file reader on any text: a damaged or foreign file must never end the program.
#include "app/App.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static App* app = new App;
    app->SetStartValues();
    app->ReadPreferencesText(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
