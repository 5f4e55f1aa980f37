#include "minigames/CoinGameView.h"
#include "minigames/DaDiShuView.h"

namespace lumo {

CoinGameView* createCoinGame(int number) {
    switch (number) {
    case 1:
        return DaDiShuView::create();
    default:
        return nullptr;
    }
}

}  // namespace lumo
