(setq x '(1)) (repeat 60 (setq x (list x x))) (princ x) (x)
