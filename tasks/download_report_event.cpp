/*
 * Defines once the event type that the header only declares.
 */
#include "download_report_event.h"

wxDEFINE_EVENT(EVT_DOWNLOAD_REPORT, DownloadReportEvent);
