#pragma once
// Showing a Window modally: the caller waits until the window closes.

class Window;

void ShowWindowModal(Window* w);
