#include "app/organizer_app.h"

// The tarnfolders program: its exit status is the application's final status.
int main(int argc, char** argv) {
    tarn::TOrganizerApp app(argc, argv);
    return app.run();
}
