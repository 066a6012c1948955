// Entry point of the game; the window and the headless run come with the engine layer.
int main() { return 0; }
