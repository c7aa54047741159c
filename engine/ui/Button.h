#pragma once
// A selectable that raises OnClick: on a primary-button click or tap while interactable, and
// on submit (the controller's confirm), which also shows the pressed look briefly.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    void Press();
};

}  // namespace engine
