/* Uses clipcore the way another C program would: analyse a watch page,
 * download its first stream under the video's title, check the result. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "clipcore.h"

/* A file-level counter, because main passes no user data to the callback. It shows at the end that
   progress was reported at all. */
static int calls;

static int CountProgress(void* userData, double downloaded, double total,
                         int reserved) {
  (void)userData;
  (void)reserved;
  /* A total of 0 means the size is not known yet, so only a known total can be exceeded. Such a
     call aborts before it is counted. */
  if (total > 0 && downloaded > total) return PROGRESS_ABORT;
  ++calls;
  return PROGRESS_CONTINUE;
}

/* The title is UTF-8; the wide path is built from it character by
 * character. */
static int WidePath(const char* folder, const char* name, const char* ext,
                    wchar_t* out, size_t capacity) {
  char narrow[1024];
  snprintf(narrow, sizeof narrow, "%s/%s%s", folder, name, ext);
  size_t length = 0;
  const unsigned char* p = (const unsigned char*)narrow;
  /* Keeps one element free for the terminator written after the loop. */
  while (*p != '\0' && length + 1 < capacity) {
    unsigned int c = *p;
    /* The lead byte tells how many continuation bytes follow, and the mask keeps its payload bits.
       For E7 8C AB, extra is 2 and c starts as 7, then becomes 0x1CC and finally 0x732B. A byte
       that is no continuation, the terminator included, ends the character early. */
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++p;
    while (extra-- > 0 && (*p & 0xC0) == 0x80) c = (c << 6) | (*p++ & 0x3F);
    out[length++] = (wchar_t)c;
  }
  out[length] = L'\0';
  /* False when the output filled up before the name ended, so a shortened path is not used. */
  return *p == '\0';
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_consumer WATCH_URL FOLDER\n");
    return 2;
  }
  ClipcoreService* service = CreateClipcoreService();
  if (service == NULL) return 1;
  VideoInfoNode* list =
      service->GetVideoInfo(service, argv[1], NULL, NULL, NULL);
  if (list == NULL || list->extension == NULL) {
    fprintf(stderr, "no streams found\n");
    return 1;
  }
  wchar_t path[1024];
  if (!WidePath(argv[2], list->title, list->extension, path, 1024)) return 1;
  const int result = service->DownloadFile(service, list->url, path, 1, NULL,
                                           NULL, CountProgress);
  /* The appended slots, afresh into the same file: how it ended. */
  if (service->SetConnectionsPerFile(service, CONNECTIONS_PER_FILE_MOST) != 0) {
    return 1;
  }
  /* With resume 0 the file is fetched from its first byte, which is why the status must be 200 and
     not that of a partial answer. */
  TransferOutcome outcome;
  const int again = service->DownloadFileReporting(service, list->url, path, 0,
                                                   NULL, NULL, NULL, &outcome);
  /* Both downloads read the URL out of the list, so it is freed after the second one. */
  service->FreeVideoInfo(service, list);
  FreeClipcoreService(service);
  if (result != DOWNLOAD_RAN || calls == 0) {
    fprintf(stderr, "download result %d after %d progress calls\n", result,
            calls);
    return 1;
  }
  if (again != DOWNLOAD_RAN || outcome.kind != TRANSFER_FINISHED ||
      outcome.httpStatus != 200 || outcome.cause[0] != '\0') {
    fprintf(stderr, "second download %d ended %d (HTTP %d) %s\n", again,
            outcome.kind, outcome.httpStatus, outcome.cause);
    return 1;
  }
  return 0;
}
