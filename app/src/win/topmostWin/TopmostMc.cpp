/*
 * Publishes itself globally, joins the stage if there is one, and turns transparent on removal.
 */
#include "TopmostMc.h"

#include "static/GlobalConstant.h"

TopmostMc::TopmostMc()
{
    GlobalConstant::myTopmostMc = this;
    if (Node* root = GlobalConstant::myStage)
        root->addChild(this);
    setScale(GlobalConstant::myScale);
    setPos(0, 0);
}

void TopmostMc::onRemoved()
{
    setAlpha(0);
}
