/*
 * Defines the event type that UnattendedAdd binds its handler to.
 */
#include "intake/video_info_event.h"

wxDEFINE_EVENT(EVT_VIDEO_INFO, CjxGetVideoInfoCommandEvent);
