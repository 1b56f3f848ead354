// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page's script holds a pointer to: the page's one session, the
// text of the last reply (it lives until the next call), and the photos.

#include <string>
#include <utility>
#include <vector>

#include "session/Session.h"
#include "web/PagePhoto.h"

struct PageHandle {
    Session session;
    std::string reply;
    std::vector<PagePhoto> photos;   // the photos opened last, with their previews
    std::vector<PagePhoto> studied;  // those of the study from photos, for their views
    const char* Reply(std::string text) {
        reply = std::move(text);
        return reply.c_str();
    }
};
