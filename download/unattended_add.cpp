#include "unattended_add.h"

#include "domain_config.h"
#include "quality_choice.h"
#include "stream_choice.h"
#include "user_messages.h"

UnattendedAdd::UnattendedAdd(AddRequest request, TaskTaker take,
                             EndHandler ended)
    : request_(std::move(request)),
      take_(std::move(take)),
      ended_(std::move(ended)) {
  Bind(EVT_VIDEO_INFO, &UnattendedAdd::OnVideoInfo, this);
}

bool UnattendedAdd::Start() {
  return analysis_.Start(request_.address);
}

void UnattendedAdd::OnVideoInfo(CjxGetVideoInfoCommandEvent& event) {
  switch (event.state) {
    case CjxGetVideoInfoCommandEvent::kResult:
      TakeResult(event);
      break;
    case CjxGetVideoInfoCommandEvent::kOfferYtdlp:
      // No dialog to offer a current yt-dlp in: the failure is told.
      ShowMessageLater(event.message, wxOK | wxICON_INFORMATION);
      break;
    case CjxGetVideoInfoCommandEvent::kEnded:
      ended_(this);
      break;
    default:
      break;
  }
}

void UnattendedAdd::TakeResult(const CjxGetVideoInfoCommandEvent& event) {
  if (event.choices.empty()) return;
  const wxString folder = !request_.folder.empty()
                              ? request_.folder
                              : theDomainConfig->GetLastOutputDir();
  const StreamChoice& choice =
      event.choices[ChoiceForQuality(event.choices, request_.quality)];
  take_(TaskFromChoice(choice, event.title, folder, event.thumbnail));
}
