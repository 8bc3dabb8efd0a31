#pragma once
#include "core/localization/LocalizationKey.h"

/// What a window keeps in order to fill a popup. In content: `{title: exit.title, content: exit.question}`.
class InfoPopupData {
    DESCRIBED(InfoPopupData)

public:
    Ref<LocalizationKey> Title() const { return _title; }
    Ref<LocalizationKey> Content() const { return _content; }

private:
    Ref<LocalizationKey> _title;
    Ref<LocalizationKey> _content;
};
