#pragma once

// Installs the footer, the tab pages and the new-post menu into the main frame's factories.
// Called once at start-up, before the first frame is built, and by tests.
class Pages {
public:
    Pages() = delete;

    static void registerAll();
};
