/*
 * Defines the event type under which a DhGridCellRenderCommandEvent is sent.
 */
#include "dh_grid_cell_render_command_event.h"

wxDEFINE_EVENT(EVT_GRID_CELL_RENDER, DhGridCellRenderCommandEvent);
