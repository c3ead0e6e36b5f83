#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

/** While it lives, the desktop's file choosers (zenity, kdialog) cannot be found: PATH starts with
    a folder whose `which`, through which the toolkit looks for them, finds neither and hands every
    other name to the real one. The toolkit looks once for each loaded copy of itself, when the
    copy's first chooser opens, and keeps what it found. */
struct WithoutDesktopChoosers
{
    WithoutDesktopChoosers()
    {
        std::istringstream folders (previous);
        std::string which;

        for (std::string f; which.empty() && std::getline (folders, f, ':');)
            if (std::filesystem::exists (f + "/which"))
                which = f + "/which";

        std::filesystem::create_directories (folder);
        std::ofstream (folder / "which") << "#!/bin/sh\nfor name; do case \"$name\" in zenity|kdialog) exit 1;; esac; done\nexec "
                                         << which << " \"$@\"\n";
        std::filesystem::permissions (folder / "which", std::filesystem::perms::owner_all);
        setenv ("PATH", (folder.string() + ":" + previous).c_str(), 1);
    }

    ~WithoutDesktopChoosers()
    {
        setenv ("PATH", previous.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    const std::string previous = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("pulsaret-path-" + std::to_string (getpid()));
};
