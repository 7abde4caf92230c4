(setq x '(1)) (repeat 60 (setq x (list x x))) (setq y '(1)) (repeat 60 (setq y (list y y))) (equal x y)
