#pragma once

// Installs the footer and the tab pages into the main frame's factories.
// Called once at start-up, before the first frame is built, and by tests.
class Pages {
public:
    Pages() = delete;

    static void registerAll();
};
