// The members of the application object that the settings reader's file does not define,
// as far as the reader's fuzz target needs them.
#include "app/App.h"

App::App() = default;
App::~App() = default;
void App::ConnectToDB() {}
