#include "minigames/CoinGameView.h"
#include "minigames/DaDiShuView.h"
#include "minigames/JieShuiGuoView.h"

namespace lumo {

CoinGameView* createCoinGame(int number) {
    switch (number) {
    case 1:
        return DaDiShuView::create();
    case 2:
        return JieShuiGuoView::create();
    default:
        return nullptr;
    }
}

}  // namespace lumo
