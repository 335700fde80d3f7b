/*
 * clipcore: the video engine of Brisko Clip Fetcher.
 *
 * A plain C boundary. CreateClipcoreService returns a table of four
 * operations; the caller owns the table and gives it back to
 * FreeClipcoreService. Every record passed in (ProxyInfo, userData) stays
 * the caller's and is never kept or freed by the engine. The stream list
 * returned by GetVideoInfo is allocated by the engine and released only
 * through FreeVideoInfo.
 *
 * The field order and types of the records below are the binary boundary:
 * programs are built against them, so they never change.
 */
#ifndef CLIPCORE_H
#define CLIPCORE_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#if defined(CLIPCORE_STATIC)
#define CLIPCORE_API
#elif defined(CLIPCORE_BUILDING)
#define CLIPCORE_API __declspec(dllexport)
#else
#define CLIPCORE_API __declspec(dllimport)
#endif
#else
#define CLIPCORE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of a ProgressCallback; any other value counts as
 * PROGRESS_CONTINUE. */
#define PROGRESS_CONTINUE 0
#define PROGRESS_ABORT (-1)
#define PROGRESS_PAUSE (-2)
#define PROGRESS_RESUME 1

/* Results of DownloadFile and DownloadThumbnail. */
#define DOWNLOAD_RAN 0        /* completed, failed on the network or aborted */
#define DOWNLOAD_FILE_ERROR 4 /* the output file cannot be opened */

/* How a DownloadFileReporting transfer ended: TransferOutcome.kind. */
#define TRANSFER_FINISHED 0 /* the server's whole answer is in the file */
#define TRANSFER_FAILED 1   /* the address, network, server or disk failed */
#define TRANSFER_STOPPED 2  /* the progress callback asked to stop */
/* The disk holding the file is full: what was written is kept, and the
 * transfer continues once there is room. */
#define TRANSFER_DISK_FULL 3
/* Media was asked for and the server sent a web page (by its type or its
 * first bytes): nothing of it was written. */
#define TRANSFER_WEB_PAGE 4

/* DownloadRequest.flags: the file is media, never a web page. */
#define DOWNLOAD_EXPECT_MEDIA 1

/* Connections a DownloadFile transfer may open at once: SetConnectionsPerFile.
 */
#define CONNECTIONS_PER_FILE_DEFAULT 4
#define CONNECTIONS_PER_FILE_MOST 16

/* Proxy kinds of ProxyInfo.type; any other value uses libcurl's default. */
#define PROXY_HTTP_TUNNEL 1
#define PROXY_HTTP_1_0 2
#define PROXY_SOCKS4 3
#define PROXY_SOCKS5 4
#define PROXY_SOCKS4A 5
#define PROXY_SOCKS5_HOSTNAME 6

/* Proxy settings, read only during a call. All fields zero, or a null
 * pointer, means a direct connection. user and password may be null. */
typedef struct ProxyInfo {
  int32_t type;
  char* host;
  char* port;
  char* user;
  char* password;
} ProxyInfo;

/* One stream offered by a watch page. label and extension may be null;
 * title is the same text in every node of a list. */
typedef struct VideoInfoNode {
  char* url;
  char* label;
  char* extension;
  char* title;
  void* reserved; /* always null */
  struct VideoInfoNode* next;
} VideoInfoNode;

/* Filled by DownloadFileReporting before it returns. */
typedef struct TransferOutcome {
  int32_t kind;       /* TRANSFER_* */
  int32_t httpStatus; /* the final response's status; 0 when none came */
  /* One line of UTF-8: why it failed; for a finished transfer that had to
   * begin its partial file again, why it did; "" otherwise. */
  char cause[256];
} TransferOutcome;

/* What DownloadRequested fetches. size is sizeof(DownloadRequest) as the
 * caller knows it, so that later versions may add fields at the end. */
typedef struct DownloadRequest {
  uint32_t size;
  uint32_t flags; /* DOWNLOAD_* */
  const char* url;
  const wchar_t* filePath;
  int32_t resume; /* as DownloadFile's */
  /* Header lines ("Name: value") sent with every request of the
   * transfer, ended by a null pointer; null for none. */
  const char* const* headers;
  /* A file of cookies in the Netscape format that the requests send;
   * null for none. Read, never written. */
  const char* cookieFile;
} DownloadRequest;

/* Called on the transfer's thread with byte counts of the whole file.
 * A total of 0 means the size is not known yet. reserved is always 0. */
typedef int (*ProgressCallback)(void* userData, double downloaded, double total,
                                int reserved);

typedef struct ClipcoreService ClipcoreService;

struct ClipcoreService {
  /* Slot 0: fetches the still image of the video named by watchUrl's "v="
   * into imagePath, continuing an existing file. 0 when watchUrl names no
   * video, otherwise the result of DownloadFile. */
  int (*DownloadThumbnail)(ClipcoreService* service, const char* watchUrl,
                           const ProxyInfo* proxy, const wchar_t* imagePath);
  /* Slot 1: fetches and analyses a watch page. Null when the page cannot be
   * fetched or holds no stream map. */
  VideoInfoNode* (*GetVideoInfo)(ClipcoreService* service, const char* watchUrl,
                                 const ProxyInfo* proxy, void* userData,
                                 ProgressCallback progress);
  /* Slot 2: downloads url into filePath; resume 1 continues an existing
   * file (from the record of its ranges kept beside it as FILE.ctl, else
   * from its size), any other value starts afresh. DOWNLOAD_RAN or
   * DOWNLOAD_FILE_ERROR. */
  int (*DownloadFile)(ClipcoreService* service, const char* url,
                      const wchar_t* filePath, int resume,
                      const ProxyInfo* proxy, void* userData,
                      ProgressCallback progress);
  /* Slot 3: frees a list from GetVideoInfo; null is accepted. Always 0. */
  int (*FreeVideoInfo)(ClipcoreService* service, VideoInfoNode* list);
  /* Slot 4: the most bytes a second that each DownloadFile transfer of the
   * process receives, from now on, running ones included; 0 (the start)
   * for no limit, negative values count as 0. Any thread. Always 0. */
  int (*SetTransferSpeedLimit)(ClipcoreService* service,
                               int64_t bytesPerSecond);
  /* Slot 5: DownloadFile, which also tells how the transfer ended in
   * outcome when that is not null. The same results as DownloadFile. */
  int (*DownloadFileReporting)(ClipcoreService* service, const char* url,
                               const wchar_t* filePath, int resume,
                               const ProxyInfo* proxy, void* userData,
                               ProgressCallback progress,
                               TransferOutcome* outcome);
  /* Slot 6: how many connections each DownloadFile transfer of the process
   * may open to its server at once, from the next transfer on: 1 fetches
   * the file in order on one connection, as before; 2 to 16 split a file
   * whose server offers byte ranges. CONNECTIONS_PER_FILE_DEFAULT until
   * set; values outside 1 to CONNECTIONS_PER_FILE_MOST are taken as the
   * nearest of them. Any thread. Always 0. */
  int (*SetConnectionsPerFile)(ClipcoreService* service, int connections);
  /* Slot 7: DownloadFileReporting of a request, which may ask more of the
   * transfer (DOWNLOAD_EXPECT_MEDIA). DOWNLOAD_FILE_ERROR also for a
   * request of an unknown size. */
  int (*DownloadRequested)(ClipcoreService* service,
                           const DownloadRequest* request,
                           const ProxyInfo* proxy, void* userData,
                           ProgressCallback progress, TransferOutcome* outcome);
};

/* Null when the table cannot be allocated. Safe to call from any thread. */
CLIPCORE_API ClipcoreService* CreateClipcoreService(void);
CLIPCORE_API void FreeClipcoreService(ClipcoreService* service);

#ifdef __cplusplus
}
#endif

#endif /* CLIPCORE_H */
